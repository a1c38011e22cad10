# Each layer of the instrument sees only the folders of the layers below it.
#
# Sources include each other by their path from the repository's root
# ("engine/processor/TessaronAudioProcessor.h"). Instead of handing every
# target the whole root, each target gets an include root of its own in the
# build tree that holds links to its own folders only, and passes it on to
# the targets that link it. A header of a layer that a target does not link is
# therefore not found: an editor header included from the engine stops the
# build.
#
#   tessaron_include_folders(target PUBLIC|PRIVATE folder...)
#
# Folders are given from the repository's root, for example "vorn/core".
function(tessaron_include_folders target scope)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${target})

    foreach(folder ${ARGN})
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(REMOVE ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()

    target_include_directories(${target} ${scope} ${root})
endfunction()

# A static library of our own made of every source file under the folder,
# which it passes on as its include folder.
#
#   tessaron_add_layer_library(target folder)
function(tessaron_add_layer_library target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    add_library(${target} STATIC ${sources})
    tessaron_include_folders(${target} PUBLIC ${folder})
    tessaron_target_options(${target})
    # Only VSTPluginMain leaves the plug-in library.
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()
