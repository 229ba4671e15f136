# cmake -DBUILD_DIR=<tree> -P RemoveOutdatedPrecompiledHeaders.cmake
#
# Deletes each precompiled header of the tree that is older than a file it
# was made from (the headers its dependency file lists, its target's flags),
# that is every one the build is about to make again, before it makes it.
#
# Why: CMake makes a precompiled header with "-include cmake_pch.hxx", so
# while the old cmake_pch.hxx.gch is still there, ccache takes the new one's
# compile for a compile that uses the old one and keys it by the old one's
# bytes and the flags, not by the headers. Every checkout that shares the
# cache and had the same old one then gets the first result stored under that
# key, made from whatever headers that checkout had: a precompiled header of
# other headers, and "redefinition of class" where a unit includes one of its
# own. With the old file gone, ccache keys the new one by the headers, so
# checkouts with the same headers still share it.
file(GLOB_RECURSE precompiled "${BUILD_DIR}/*cmake_pch.hxx.gch")
foreach(gch IN LISTS precompiled)
    get_filename_component(objectDir "${gch}" DIRECTORY)
    get_filename_component(cmakeFiles "${objectDir}" DIRECTORY)
    get_filename_component(targetBinaryDir "${cmakeFiles}" DIRECTORY)

    set(outdated TRUE)
    if(EXISTS "${gch}.d")
        file(READ "${gch}.d" depends)
        string(REPLACE "\\\n" " " depends "${depends}")
        string(REGEX REPLACE "[ \t\r\n]+" ";" depends "${depends}")
        set(outdated FALSE)
        # The flags file is the Makefile generator's; other generators keep
        # the flags elsewhere.
        set(flags "")
        if(EXISTS "${objectDir}/flags.make")
            set(flags "${objectDir}/flags.make")
        endif()
        foreach(input IN LISTS depends flags)
            if(input STREQUAL "" OR input MATCHES ":$")
                continue()
            endif()
            if(NOT IS_ABSOLUTE "${input}")
                set(input "${targetBinaryDir}/${input}")
            endif()
            if(NOT EXISTS "${input}" OR "${input}" IS_NEWER_THAN "${gch}")
                set(outdated TRUE)
                break()
            endif()
        endforeach()
    endif()

    if(outdated)
        file(REMOVE "${gch}")
    endif()
endforeach()
