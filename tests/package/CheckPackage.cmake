# Makes the Debian package from the build as a packager would (cpack -G DEB), runs lintian on it
# at --pedantic, reads its control fields, and checks its files as installed ones; made twice,
# it is the same file.
# In: BUILD (the build folder), CPACK, LINTIAN, DPKG_DEB, WORK (a scratch folder), and what
# InstalledFiles.cmake reads.
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)
file(REMOVE_RECURSE "${WORK}")
# Sets Into to the package that cpack makes in Folder.
function(make_package Folder Into)
    execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${Folder}"
                    RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    file(GLOB Made "${Folder}/zarvel_${VERSION}_*.deb")
    if(NOT Result EQUAL 0 OR NOT Made)
        message(FATAL_ERROR "cpack -G DEB made no package in ${Folder}:\n${Output}")
    endif()
    if(Output MATCHES "[Ww]arning|[Dd]eprecat")
        message(SEND_ERROR "cpack -G DEB warned:\n${Output}")
    endif()
    set(${Into} "${Made}" PARENT_SCOPE)
endfunction()
make_package("${WORK}" Package)

# Made again a second later, the package is the same file: its times are the last commit's.
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
make_package("${WORK}/again" Again)
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${Package}" "${Again}" RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
    execute_process(COMMAND "${DPKG_DEB}" --contents "${Package}" OUTPUT_VARIABLE First)
    execute_process(COMMAND "${DPKG_DEB}" --contents "${Again}" OUTPUT_VARIABLE Second)
    message(SEND_ERROR "two packages of one build differ:\n${First}\n${Second}")
endif()

# Every tag counts, info and pedantic ones too: the README names any that may stay.
execute_process(COMMAND "${LINTIAN}" --pedantic --display-info --display-experimental --info
                        --no-tag-display-limit
                        "${Package}"
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0 OR Output MATCHES "(^|\n)[EWIPXO]: ")
    message(SEND_ERROR "lintian --pedantic ${Package}:\n${Output}${Errors}")
endif()

function(expect_field Field Want)
    execute_process(COMMAND "${DPKG_DEB}" --field "${Package}" ${Field} OUTPUT_VARIABLE Got
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT Got MATCHES "${Want}")
        message(SEND_ERROR "${Field}: \"${Got}\", expected ${Want}")
    endif()
endfunction()
expect_field(Package "^zarvel$")
expect_field(Version "^${VERSION}$")
expect_field(Section "^games$")
expect_field(Recommends "^xdg-utils, qt6-translations-l10n$")
expect_field(Depends "libqt6widgets6.*qt6-qpa-plugins|qt6-qpa-plugins.*libqt6widgets6")
# The program runs without Qt's translations (tests/app/QtTextsFallbackTest.cpp).
execute_process(COMMAND "${DPKG_DEB}" --field "${Package}" Depends OUTPUT_VARIABLE Depends)
if(Depends MATCHES "qt6-translations-l10n")
    message(SEND_ERROR "Depends: \"${Depends}\" holds qt6-translations-l10n, which is only recommended")
endif()

execute_process(COMMAND "${DPKG_DEB}" --extract "${Package}" "${WORK}/root" RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --extract ${Package} failed")
endif()
check_installed_files("${WORK}/root")
