# Common options for every target of ours.
add_library(mirelo_options INTERFACE)
target_compile_options(mirelo_options INTERFACE
    -Wall -Wextra -Wpedantic
    # Card stats are float32 and must match exactly on every peer: never contract or reorder.
    -ffp-contract=off -fno-fast-math)
target_include_directories(mirelo_options INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
target_compile_definitions(mirelo_options INTERFACE
    BOOST_ASIO_HAS_CO_AWAIT=1 BOOST_ASIO_HAS_STD_COROUTINE=1)
# g++ 12 reports -Wrestrict on plain std::string concatenation when optimising (a known false
# positive of that compiler); it would break every warnings-as-errors Release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(mirelo_options INTERFACE -Wno-restrict)
endif()
if(MIRELO_WERROR)
    target_compile_options(mirelo_options INTERFACE -Werror)
endif()
if(MIRELO_SANITIZE)
    target_compile_options(mirelo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(mirelo_options INTERFACE -fsanitize=address,undefined)
endif()

# mirelo_area(NAME DIR [DEPS ...]): a static library of every .cpp under DIR (globbed, so adding a
# file needs no edit here). DEPS are outside libraries only: the links to other folders of ours come
# from cmake/layers.txt (mirelo_link_layers).
function(mirelo_area name dir)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.S)
    # A subfolder that is a layer of its own (services/rooms under services) builds its own library.
    foreach(other ${MIRELO_LAYERS})
        mirelo_layer_dir(${other} other_dir)
        set(other_dir ${CMAKE_SOURCE_DIR}/${other_dir})
        string(FIND "${other_dir}" "${dir}/" at)
        if(at EQUAL 0)
            list(FILTER srcs EXCLUDE REGEX "^${other_dir}/")
        endif()
    endforeach()
    if(NOT srcs)
        set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC mirelo_options ${ARGN})
endfunction()

# mirelo_test(NAME DIR LIBS...): one test program of every .cpp under DIR, with gtest discovery.
function(mirelo_test name dir)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE mirelo_options GTest::gtest GTest::gtest_main GTest::gmock ${ARGN})
    target_compile_definitions(${name} PRIVATE
        MIRELO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MIRELO_SHARE_DIR="${MIRELO_SHARE_DIR}")
    # Test discovery splits a list-valued ENVIRONMENT property into separate properties, so the
    # variables are set by running each test (and its discovery) through env instead.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
        env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy MIRELO_SHARE_DIR=${MIRELO_SHARE_DIR})
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)
endfunction()

# mirelo_read_layers(FILE): MIRELO_LAYERS (the folders, lowest first) and MIRELO_LAYER_DEPS_<folder>
# (the folders it may include) from the table of layers.
macro(mirelo_read_layers file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} layer_lines)
    set(MIRELO_LAYERS)
    foreach(line ${layer_lines})
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line STREQUAL "")
            continue()
        endif()
        string(REGEX REPLACE "[ \t]+" ";" words "${line}")
        list(POP_FRONT words folder)
        list(APPEND MIRELO_LAYERS ${folder})
        set(MIRELO_LAYER_DEPS_${folder} ${words})
    endforeach()
endmacro()

# mirelo_layer_dir(FOLDER OUT): the folder's place in the tree (src/ for the app's folders).
function(mirelo_layer_dir folder out)
    if(folder STREQUAL "server" OR folder MATCHES "^tools/")
        set(${out} ${folder} PARENT_SCOPE)
    else()
        set(${out} src/${folder} PARENT_SCOPE)
    endif()
endfunction()

# mirelo_layer_target(FOLDER OUT): the library a folder builds.
function(mirelo_layer_target folder out)
    if(folder STREQUAL "server")
        set(${out} mirelo_server_lib PARENT_SCOPE)
    else()
        string(REPLACE "/" "_" name ${folder})
        set(${out} mirelo_${name} PARENT_SCOPE)
    endif()
endfunction()

# mirelo_link_layers(): links every folder's library to the libraries of the folders it may include.
function(mirelo_link_layers)
    foreach(folder ${MIRELO_LAYERS})
        mirelo_layer_target(${folder} target)
        if(NOT TARGET ${target})
            continue()
        endif()
        foreach(dep ${MIRELO_LAYER_DEPS_${folder}})
            mirelo_layer_target(${dep} dep_target)
            if(TARGET ${dep_target})
                target_link_libraries(${target} PUBLIC ${dep_target})
            endif()
        endforeach()
    endforeach()
endfunction()
