# The list of stands (stands.txt) and the one way a stand is built.
#
# LAB_STANDS: the stands' names; LAB_STAND_TITLE_<name>: the title of each one's window.
file(STRINGS ${PROJECT_SOURCE_DIR}/stands.txt lab_stand_lines ENCODING UTF-8 REGEX "^[a-z]")
set(LAB_STANDS)
foreach(line IN LISTS lab_stand_lines)
    string(REGEX MATCH "^([a-z0-9_]+) +(.+)$" matched "${line}")
    set(lab_stand_name "${CMAKE_MATCH_1}")
    set(lab_stand_title "${CMAKE_MATCH_2}")
    # The title goes into a C++ string (cmake/stand.h.in) as it stands.
    if(NOT matched OR lab_stand_title MATCHES "[\"\\]")
        message(FATAL_ERROR "stands.txt: cannot read the line \"${line}\"")
    endif()
    list(APPEND LAB_STANDS ${lab_stand_name})
    set(LAB_STAND_TITLE_${lab_stand_name} "${lab_stand_title}")
endforeach()

# lab_web_program(<target>): a page of the browser build takes of Qt's image plugins only the
# JPEG reader; the GIF pictures go through giflib and the icon is a BMP, which Qt reads itself.
function(lab_web_program target)
    qt_import_plugins(${target} EXCLUDE Qt6::QGifPlugin Qt6::QICOPlugin)
endfunction()

# lab_write_main(<file> <stands>...): the main() of a program holding <stands>, each one's
# LabProgram from its program.cpp, into <file> of the current binary folder.
function(lab_write_main file)
    set(LAB_MAIN_STANDS ${ARGN})
    set(LAB_MAIN_DECLARATIONS "")
    set(LAB_MAIN_PROGRAMS "")
    foreach(stand IN LISTS ARGN)
        string(APPEND LAB_MAIN_DECLARATIONS "namespace ${stand} {\nLabProgram Program();\n}\n")
        list(APPEND LAB_MAIN_PROGRAMS "${stand}::Program")
    endforeach()
    list(JOIN LAB_MAIN_PROGRAMS ", " LAB_MAIN_PROGRAMS)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/stand_main.cpp.in ${file} @ONLY)
endfunction()

# lab_add_stand(<name> MODEL <sources> STAND <sources>) in the stand's own folder:
#   <name>/stand.h  generated: the stand's name and title from stands.txt (kStandName,
#                 kStandTitle), for the code and the tools;
#   <name>_model  the stand's formulas and state rules: QtCore and the shell's base alone, so
#                 their tests need no GUI;
#   <name>_stand  the form and its handlers (everything but main()), with every picture of
#                 assets/<name>/ embedded as ":/<name>/<Control>.<ext>"; tests and benchmarks
#                 link the same form;
#   <name>        the program (on the desktop; in the browser every stand is in labbenches).
function(lab_add_stand name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODEL;STAND")
    set(LAB_STAND_NAME ${name})
    set(LAB_STAND_TITLE "${LAB_STAND_TITLE_${name}}")
    if(NOT LAB_STAND_TITLE)
        message(FATAL_ERROR "lab_add_stand(${name}): stands.txt has no line for ${name}")
    endif()
    set(generated ${PROJECT_BINARY_DIR}/generated)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/stand.h.in ${generated}/${name}/stand.h @ONLY)

    add_library(${name}_model STATIC ${arg_MODEL} ${generated}/${name}/stand.h)
    target_link_libraries(${name}_model PUBLIC labbase)
    target_include_directories(${name}_model PUBLIC ${generated})

    add_library(${name}_stand STATIC ${arg_STAND})
    target_link_libraries(${name}_stand PUBLIC ${name}_model lablesson)
    file(GLOB assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/${name}/*)
    qt_add_resources(${name}_stand ${name}_assets
        PREFIX "/"
        BASE ${PROJECT_SOURCE_DIR}/assets
        FILES ${assets})

    # The program's main(), the same for every stand: the stand's LabProgram (program.cpp).
    # In the browser the stands are one program (lab_add_web_program).
    if(NOT EMSCRIPTEN)
        lab_write_main(${name}_main.cpp ${name})
        add_executable(${name} ${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp)
        target_link_libraries(${name} PRIVATE ${name}_stand)
    endif()
endfunction()

# lab_add_web_program(): in the browser, one program holds every stand (labbenches.html, .js,
# .wasm), so that a class opening several stands downloads Qt once; each stand's page names
# its stand (the page's LAB_STAND).
function(lab_add_web_program)
    lab_write_main(labbenches_main.cpp ${LAB_STANDS})
    qt_add_executable(labbenches ${CMAKE_CURRENT_BINARY_DIR}/labbenches_main.cpp)
    lab_web_program(labbenches)
    # Qt's loader sets the page's environment (LAB_STAND) through the module's ENV, which the
    # module exports only when asked.
    set_target_properties(labbenches PROPERTIES QT_WASM_EXTRA_EXPORTED_METHODS ENV)
    foreach(stand IN LISTS LAB_STANDS)
        target_link_libraries(labbenches PRIVATE ${stand}_stand)
    endforeach()
endfunction()
