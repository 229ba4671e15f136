# lumivar_precompiled_header_check(<target>)
#
# Makes <target>, run at every build before any precompiled header is made:
# it deletes the precompiled headers of this tree that the build will make
# again (cmake/RemoveOutdatedPrecompiledHeaders.cmake says why). Every target
# that makes one depends on it.
function(lumivar_precompiled_header_check target)
    add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_CURRENT_BINARY_DIR}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RemoveOutdatedPrecompiledHeaders.cmake
        VERBATIM)
endfunction()
