# Read by cpack before it makes a package: every time in the package is the last commit's, so
# that two packages of one commit are the same file, byte for byte. A packager's own
# SOURCE_DATE_EPOCH is kept; outside a git checkout the times are those of the build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_ZARVEL_GIT)
    execute_process(COMMAND "${CPACK_ZARVEL_GIT}" -C "${CPACK_ZARVEL_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE Epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(Epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${Epoch}")
    endif()
endif()
