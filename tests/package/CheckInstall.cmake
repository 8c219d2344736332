# Installs the build into a scratch root as a package would (prefix /usr under DESTDIR) and
# checks that exactly the game's files land where Debian and a Linux desktop look for them.
# In: BUILD (the build folder), SOURCE (the source folder), WORK (a scratch folder), and what
# InstalledFiles.cmake reads.
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${WORK}"
                        "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${Output}")
endif()
check_installed_files("${WORK}" usr/share/man/man6/zarvel.6)

function(expect_copy Installed Source)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${Installed}"
                            "${SOURCE}/${Source}" RESULT_VARIABLE Differs)
    if(Differs)
        message(SEND_ERROR "${Installed} is not a copy of ${Source}")
    endif()
endfunction()
expect_copy(usr/share/icons/hicolor/32x32/apps/zarvel.png res/MainIcon.png)
foreach(Size 16 22 24 48 64 128 256)
    expect_copy(usr/share/icons/hicolor/${Size}x${Size}/apps/zarvel.png res/MainIcon${Size}.png)
endforeach()
expect_copy(usr/share/icons/hicolor/scalable/apps/zarvel.svg res/zarvel.svg)

file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${WORK}/usr/games/zarvel"
     RESOLVED_DEPENDENCIES_VAR Libraries UNRESOLVED_DEPENDENCIES_VAR Missing)
if(Missing)
    message(SEND_ERROR "the installed program needs libraries that are not found: ${Missing}")
endif()
# Qt Network is the network module's alone, which the program opens for a network game.
if(Libraries MATCHES "libQt6Network")
    message(SEND_ERROR "the installed program links Qt Network: ${Libraries}")
endif()
file(GLOB_RECURSE Module "${WORK}/usr/lib/*/zarvel-network.so")
file(GET_RUNTIME_DEPENDENCIES MODULES ${Module} RESOLVED_DEPENDENCIES_VAR ModuleLibraries
     UNRESOLVED_DEPENDENCIES_VAR Missing)
if(Missing OR NOT ModuleLibraries MATCHES "libQt6Network")
    message(SEND_ERROR "the network module ${Module} needs libraries that are not found "
                       "(${Missing}), or no Qt Network: ${ModuleLibraries}")
endif()

# The Debian package takes its version from debian/changelog: the two must not drift apart.
file(STRINGS "${SOURCE}/debian/changelog" Entry LIMIT_COUNT 1)
if(NOT Entry MATCHES "^zarvel \\(${VERSION}\\) ")
    message(SEND_ERROR "debian/changelog begins \"${Entry}\", not with version ${VERSION}")
endif()
