# The list of stands (stands.txt) and the one way a stand is built.
#
# LAB_STANDS: the stands' names; LAB_STAND_TITLE_<name>: the title of each one's window.
file(STRINGS ${PROJECT_SOURCE_DIR}/stands.txt lab_stand_lines ENCODING UTF-8 REGEX "^[a-z]")
set(LAB_STANDS)
foreach(line IN LISTS lab_stand_lines)
    string(REGEX MATCH "^([a-z0-9_]+) +(.+)$" matched "${line}")
    if(NOT matched)
        message(FATAL_ERROR "stands.txt: cannot read the line \"${line}\"")
    endif()
    list(APPEND LAB_STANDS ${CMAKE_MATCH_1})
    set(LAB_STAND_TITLE_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# lab_web_program(<target>): a page of the browser build takes of Qt's image plugins only the
# JPEG reader; the GIF pictures go through giflib and the icon is a BMP, which Qt reads itself.
function(lab_web_program target)
    qt_import_plugins(${target} EXCLUDE Qt6::QGifPlugin Qt6::QICOPlugin)
endfunction()

# lab_add_stand(<name> MODEL <sources> STAND <sources>) in the stand's own folder:
#   <name>_model  the stand's formulas and state rules: QtCore and the shell's base alone, so
#                 their tests need no GUI;
#   <name>_stand  the form and its handlers (everything but main()), with every picture of
#                 assets/<name>/ embedded as ":/<name>/<Control>.<ext>"; tests and benchmarks
#                 link the same form;
#   <name>        the program.
function(lab_add_stand name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODEL;STAND")
    add_library(${name}_model STATIC ${arg_MODEL})
    target_link_libraries(${name}_model PUBLIC labbase)

    add_library(${name}_stand STATIC ${arg_STAND})
    target_link_libraries(${name}_stand PUBLIC ${name}_model lablesson)
    file(GLOB assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/${name}/*)
    qt_add_resources(${name}_stand ${name}_assets
        PREFIX "/"
        BASE ${PROJECT_SOURCE_DIR}/assets
        FILES ${assets})

    if(EMSCRIPTEN)
        # In the browser: the page, its loader and the program (<name>.html, .js, .wasm).
        qt_add_executable(${name} main.cpp)
        lab_web_program(${name})
    else()
        add_executable(${name} main.cpp)
    endif()
    target_link_libraries(${name} PRIVATE ${name}_stand)
endfunction()
