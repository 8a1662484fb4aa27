# shellcheck shell=bash disable=SC2034  # the settings are read by scripts/lib/qt.sh
# The static Qt for Windows: what scripts/lib/qt.sh needs of this target (windows) to build it
# once into the cache, or to unpack its prebuilt archive. Sourced by windows/build.sh.

# The modules and features the stands use; everything else is off to keep the build short.
QT_WINDOWS_OPTIONS=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_testlib=ON
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
    -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_fontconfig=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
    # The programs draw their text with FreeType, as on Linux: the scenes' unsmoothed labels
    # then come out in the same pixels from the same font file. QT_QPA_PLATFORM still overrides.
    -DQT_QPA_DEFAULT_PLATFORM=windows:fontengine=freetype
)
QT_WINDOWS_KEYED=("$LAB_ROOT/windows/mingw-w64.cmake")
QT_WINDOWS_FOLDER=mingw64
QT_WINDOWS_NAME="Static Qt for Windows"
QT_WINDOWS_DURATION="about half an hour on 2 cores"
QT_WINDOWS_RESUMES=no

qt_windows_compiler() {
    x86_64-w64-mingw32-g++-posix --version | head -n 1
}

qt_windows_toolchain() {
    echo "$LAB_ROOT/windows/mingw-w64.cmake"
}
