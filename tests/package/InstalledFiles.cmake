# What an installed game consists of, checked in a root folder that holds it under usr/: the
# exact list of files, the desktop entry (desktop-file-validate, and that it starts the
# installed program and shows its icon), the AppStream metadata (appstreamcli validate
# --pedantic) naming that entry, and the manual page of this version.
# In, set by the including script: ID (the desktop name of the game), VERSION, VALIDATE
# (desktop-file-validate), APPSTREAMCLI.
find_program(GZIP gzip REQUIRED)

# Page is where the manual page lies (compressed or not), the rest what else the root holds.
function(check_installed_files Root Page)
    file(GLOB_RECURSE Installed RELATIVE "${Root}" LIST_DIRECTORIES false "${Root}/usr/*")
    list(SORT Installed)
    # The network module lies in the libraries' folder of the build's layout: lib, or Debian's
    # lib/<triplet>.
    set(Module ${Installed})
    list(FILTER Module INCLUDE REGEX "^usr/lib/([^/]+/)?zarvel/zarvel-network\\.so$")
    list(LENGTH Module Modules)
    if(NOT Modules EQUAL 1)
        set(Module "usr/lib/zarvel/zarvel-network.so")
    endif()
    set(Expected
        usr/games/zarvel
        ${Module}
        usr/share/applications/${ID}.desktop
        usr/share/icons/hicolor/128x128/apps/zarvel.png
        usr/share/icons/hicolor/16x16/apps/zarvel.png
        usr/share/icons/hicolor/22x22/apps/zarvel.png
        usr/share/icons/hicolor/24x24/apps/zarvel.png
        usr/share/icons/hicolor/256x256/apps/zarvel.png
        usr/share/icons/hicolor/32x32/apps/zarvel.png
        usr/share/icons/hicolor/48x48/apps/zarvel.png
        usr/share/icons/hicolor/64x64/apps/zarvel.png
        usr/share/icons/hicolor/scalable/apps/zarvel.svg
        usr/share/metainfo/${ID}.metainfo.xml
        ${Page} ${ARGN})
    list(SORT Expected)
    if(NOT Installed STREQUAL Expected)
        string(REPLACE ";" "\n  " Got "${Installed}")
        string(REPLACE ";" "\n  " Want "${Expected}")
        message(FATAL_ERROR "installed files:\n  ${Got}\nexpected:\n  ${Want}")
    endif()
    execute_process(COMMAND test -x "${Root}/usr/games/zarvel" RESULT_VARIABLE NotExecutable)
    if(NotExecutable)
        message(SEND_ERROR "usr/games/zarvel is not executable")
    endif()
    check_desktop_entry("${Root}/usr/share/applications/${ID}.desktop")
    check_metainfo("${Root}/usr/share/metainfo/${ID}.metainfo.xml")
    check_first_line("${Root}/${Page}" "^\\.TH ZARVEL 6 .*\"Zarvel ${VERSION}\"")
endfunction()

function(check_desktop_entry Entry)
    execute_process(COMMAND "${VALIDATE}" "${Entry}" RESULT_VARIABLE Result
                    OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    if(NOT Result EQUAL 0 OR NOT Output STREQUAL "")
        message(SEND_ERROR "desktop-file-validate ${Entry}:\n${Output}")
    endif()
    file(READ "${Entry}" Text)
    foreach(Line [=[[Desktop Entry]]=] Type=Application Name=Draughts [=[Name[ru]=Шашки]=]
                 Exec=/usr/games/zarvel Icon=zarvel StartupWMClass=zarvel
                 [=[Categories=Game;BoardGame;]=])
        string(FIND "\n${Text}" "\n${Line}\n" At)
        if(At EQUAL -1)
            message(SEND_ERROR "${Entry}: no line \"${Line}\"")
        endif()
    endforeach()
endfunction()

function(check_metainfo File)
    execute_process(COMMAND "${APPSTREAMCLI}" validate --pedantic --no-net --no-color "${File}"
                    RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    # Infos are advice; an error or a warning is a fault.
    if(NOT Result EQUAL 0 OR Output MATCHES "(^|\n)[EW]: ")
        message(SEND_ERROR "appstreamcli validate --pedantic ${File}:\n${Output}")
    endif()
    file(READ "${File}" Text)
    foreach(Part "<id>${ID}</id>" "<launchable type=\"desktop-id\">${ID}.desktop</launchable>"
                 "<release version=\"${VERSION}\"" "<content_rating type=\"oars-1.1\""
                 "<project_license>LicenseRef-proprietary</project_license>")
        string(FIND "${Text}" "${Part}" At)
        if(At EQUAL -1)
            message(SEND_ERROR "${File}: no ${Part}")
        endif()
    endforeach()
endfunction()

# A compressed file is read uncompressed; gzip -f passes any other through.
function(check_first_line File Pattern)
    execute_process(COMMAND "${GZIP}" -d -c -f "${File}" RESULT_VARIABLE Result
                    OUTPUT_VARIABLE Text ERROR_VARIABLE Errors)
    string(REGEX REPLACE "^(\\.\\\\\"[^\n]*\n)+" "" Text "${Text}") # a manual page's comments
    if(NOT Result EQUAL 0 OR NOT Text MATCHES "${Pattern}")
        string(REGEX MATCH "^[^\n]*" First "${Text}")
        message(SEND_ERROR "${File}: ${Errors}the first line \"${First}\" does not match ${Pattern}")
    endif()
endfunction()
