# marvik_expose(target path...): the target and its users see the named files and folders by
# their path from the source root ("sip/message/sip_message.h") and nothing else of the tree, so
# "app/..." or the header of a library it does not link is not found. Shared by the main tree and
# the Win32 tree.
get_filename_component(MARVIK_EXPOSE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(marvik_expose target)
    set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
    file(REMOVE_RECURSE ${root})
    foreach(path ${ARGN})
        if(NOT EXISTS ${MARVIK_EXPOSE_ROOT}/${path})
            message(FATAL_ERROR "${target}: ${path} does not exist")
        endif()
        get_filename_component(parent ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${MARVIK_EXPOSE_ROOT}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
