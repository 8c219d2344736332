# Checks what dpkg-buildpackage made: lintian at --pedantic on the .changes (the source package,
# the game's package and its debug symbols), the game's control fields, and its files as
# installed ones, with the changelog of its version. Run by tools/try-package.
#   cmake -DCHANGES=FILE.changes -DWORK=DIR -P CheckPackage.cmake
find_program(LINTIAN lintian REQUIRED)
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
cmake_path(GET CHANGES PARENT_PATH Folder)
file(STRINGS "${CHANGES}" Version REGEX "^Version: ")
string(REGEX REPLACE "^Version: *" "" VERSION "${Version}")
file(GLOB Package "${Folder}/zarvel_${VERSION}_*.deb")
if(NOT VERSION OR NOT Package)
    message(FATAL_ERROR "${CHANGES} names no version, or no zarvel_${VERSION}_*.deb lies beside it")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)

# Every tag counts, info and pedantic ones too: debian/*lintian-overrides name any that stay.
execute_process(COMMAND "${LINTIAN}" --pedantic --display-info --display-experimental --info
                        --no-tag-display-limit "${CHANGES}"
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0 OR Output MATCHES "(^|\n)[EWIPXO]: ")
    message(SEND_ERROR "lintian --pedantic ${CHANGES}:\n${Output}${Errors}")
endif()

function(expect_field Field Want)
    execute_process(COMMAND "${DPKG_DEB}" --field "${Package}" ${Field} OUTPUT_VARIABLE Got
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT Got MATCHES "${Want}")
        message(SEND_ERROR "${Field}: \"${Got}\", expected ${Want}")
    endif()
endfunction()
expect_field(Package "^zarvel$")
expect_field(Section "^games$")
expect_field(Recommends "^qt6-translations-l10n, xdg-utils$")
expect_field(Depends "libqt6widgets6.*qt6-qpa-plugins|qt6-qpa-plugins.*libqt6widgets6")
# The program runs without Qt's translations (tests/app/QtTextsFallbackTest.cpp).
execute_process(COMMAND "${DPKG_DEB}" --field "${Package}" Depends OUTPUT_VARIABLE Depends)
if(Depends MATCHES "qt6-translations-l10n")
    message(SEND_ERROR "Depends: \"${Depends}\" holds qt6-translations-l10n, which is only recommended")
endif()

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${DPKG_DEB}" --extract "${Package}" "${WORK}" RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --extract ${Package} failed")
endif()
# The game's desktop name, as its AppStream metadata is named.
file(GLOB Metainfo RELATIVE "${WORK}/usr/share/metainfo" "${WORK}/usr/share/metainfo/*.metainfo.xml")
string(REPLACE ".metainfo.xml" "" ID "${Metainfo}")
check_installed_files("${WORK}" usr/share/man/man6/zarvel.6.gz usr/share/doc/zarvel/changelog.gz
                      usr/share/doc/zarvel/copyright)
check_first_line("${WORK}/usr/share/doc/zarvel/changelog.gz" "^zarvel \\(${VERSION}\\) ")
