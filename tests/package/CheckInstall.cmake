# Installs the build into a scratch root as a package would (prefix /usr under DESTDIR) and
# checks that exactly the program, its desktop entry and its icons land where a Linux desktop
# looks for them.
# In: BUILD (the build folder), SOURCE (the source folder), WORK (a scratch folder).
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${WORK}"
                        "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${Output}")
endif()

file(GLOB_RECURSE Installed RELATIVE "${WORK}" LIST_DIRECTORIES false "${WORK}/*")
list(SORT Installed)
set(Expected
    usr/bin/zarvel
    usr/share/applications/zarvel.desktop
    usr/share/icons/hicolor/128x128/apps/zarvel.png
    usr/share/icons/hicolor/32x32/apps/zarvel.png)
message(STATUS "installed:\n  ${Installed}")
if(NOT Installed STREQUAL Expected)
    string(REPLACE ";" "\n  " Got "${Installed}")
    string(REPLACE ";" "\n  " Want "${Expected}")
    message(FATAL_ERROR "installed files:\n  ${Got}\nexpected:\n  ${Want}")
endif()

function(expect_copy Installed Source)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${Installed}"
                            "${SOURCE}/${Source}" RESULT_VARIABLE Differs)
    if(Differs)
        message(SEND_ERROR "${Installed} is not a copy of ${Source}")
    endif()
endfunction()
expect_copy(usr/share/applications/zarvel.desktop res/zarvel.desktop)
expect_copy(usr/share/icons/hicolor/32x32/apps/zarvel.png res/MainIcon.png)
expect_copy(usr/share/icons/hicolor/128x128/apps/zarvel.png res/MainIcon128.png)

file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${WORK}/usr/bin/zarvel"
     RESOLVED_DEPENDENCIES_VAR Libraries UNRESOLVED_DEPENDENCIES_VAR Missing)
if(Missing)
    message(SEND_ERROR "the installed program needs libraries that are not found: ${Missing}")
endif()
