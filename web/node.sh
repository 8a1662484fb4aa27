#!/usr/bin/env bash
# Runs a program of the browser build under node: its tests, its table writer. Node 20 runs
# emscripten 3.1.6's output only with its own fetch switched off.
exec node --no-experimental-fetch "$@"
