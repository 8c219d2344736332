# Makes the zip and the installer as CI does (cpack in the build folder), with no warning from
# cpack, and checks the zip's folder as a whole against the files a Windows user must get: the
# program and every DLL and plugin it loads, Qt's texts, the game's terms and readme, the notice
# and the licences with Windows' line ends; the program shipped without its debug information,
# which the debug archive holds; the packages' sizes; and the installer's licence page.
# In: BUILD (the Windows build folder), SOURCE (the source folder), CPACK, VERSION, QT_SOURCE
# (the Qt source the notice must name), WORK (a scratch folder; the packages are left in
# WORK/packages for the end-to-end test).
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -B "${WORK}/packages"
                WORKING_DIRECTORY "${BUILD}"
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
set(Base zarvel-${VERSION}-win64)
if(NOT Result EQUAL 0 OR NOT EXISTS "${WORK}/packages/${Base}.zip"
   OR NOT EXISTS "${WORK}/packages/${Base}.exe")
    message(FATAL_ERROR "cpack made no zip or no installer:\n${Output}")
endif()
if(Output MATCHES "[Ww]arning|[Dd]eprecat")
    message(SEND_ERROR "cpack warned:\n${Output}")
endif()

file(MAKE_DIRECTORY "${WORK}/zip")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${WORK}/packages/${Base}.zip"
                WORKING_DIRECTORY "${WORK}/zip" COMMAND_ERROR_IS_FATAL ANY)
set(Folder "${WORK}/zip/${Base}")
file(GLOB_RECURSE Files RELATIVE "${Folder}" LIST_DIRECTORIES false "${Folder}/*")
list(SORT Files)
set(Expected
    COPYRIGHT.txt
    Qt-NOTICE.txt
    README.txt
    Qt6Core.dll
    Qt6Gui.dll
    Qt6Network.dll
    Qt6Widgets.dll
    Zarvel.exe
    libgcc_s_seh-1.dll
    libstdc++-6.dll
    libwinpthread-1.dll
    licenses/AFL-2.1.txt
    licenses/Apache-2.0.txt
    licenses/BSD-3-Clause.txt
    licenses/BSL-1.0.txt
    licenses/CC0-1.0.txt
    licenses/GFDL-1.3-no-invariants-only.txt
    licenses/GPL-2.0-only.txt
    licenses/GPL-2.0-or-later.txt
    licenses/GPL-3.0-only.txt
    licenses/LGPL-3.0-only.txt
    licenses/LicenseRef-Qt-Commercial.txt
    licenses/MIT.txt
    licenses/Qt-GPL-exception-1.0.txt
    licenses/debian-copyright
    licenses/mingw-w64-gcc-runtime-copyright
    licenses/mingw-w64-winpthreads-copyright
    platforms/qwindows.dll
    styles/qwindowsvistastyle.dll
    translations/qtbase_ru.qm
    zarvel-network.dll)
list(SORT Expected)
if(NOT Files STREQUAL Expected)
    set(Missing ${Expected})
    list(REMOVE_ITEM Missing ${Files})
    set(Extra ${Files})
    list(REMOVE_ITEM Extra ${Expected})
    string(REPLACE ";" "\n  " Missing "${Missing}")
    string(REPLACE ";" "\n  " Extra "${Extra}")
    message(SEND_ERROR "the Windows folder differs from the expected list;\nmissing:\n  ${Missing}\n"
                       "not expected:\n  ${Extra}")
endif()

# The program and its network module as they ship are stripped, 0.37 MB where the program's
# debug information would make it 15 MB; that information is in the debug archive the build
# leaves beside the packages, under the names that their debug links give it. The packages stay
# within what a download should be.
foreach(Shipped Zarvel.exe zarvel-network.dll)
    file(SIZE "${Folder}/${Shipped}" Size)
    if(Size GREATER 1048576)
        message(SEND_ERROR "the shipped ${Shipped} is ${Size} bytes: its debug information is not stripped")
    endif()
    string(REPLACE "." "\\." Pattern "${Shipped}")
    file(STRINGS "${Folder}/${Shipped}" Link REGEX "^${Pattern}\\.debug$")
    if(NOT Link)
        message(SEND_ERROR "the shipped ${Shipped} has no debug link to ${Shipped}.debug")
    endif()
endforeach()
set(DebugArchive "${BUILD}/${Base}-debug.zip")
if(EXISTS "${DebugArchive}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${DebugArchive}" OUTPUT_VARIABLE Listed
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT Listed STREQUAL "Zarvel.exe.debug\nzarvel-network.dll.debug\n")
    message(SEND_ERROR "the debug archive ${DebugArchive} does not hold Zarvel.exe.debug and zarvel-network.dll.debug alone: ${Listed}")
endif()
foreach(Package "${Base}.zip:12000000" "${Base}.exe:10000000")
    string(REGEX REPLACE ":.*" "" File "${Package}")
    string(REGEX REPLACE ".*:" "" Most "${Package}")
    file(SIZE "${WORK}/packages/${File}" Size)
    message(STATUS "${File}: ${Size} bytes")
    if(Size GREATER Most)
        message(SEND_ERROR "${File} is ${Size} bytes, more than ${Most}")
    endif()
endforeach()

# Texts for Windows' editors: every line ends in CR LF.
foreach(Text ${Files})
    if(NOT Text MATCHES "^licenses/|\\.txt$")
        continue()
    endif()
    # As bytes: file(READ) would drop the carriage returns.
    file(READ "${Folder}/${Text}" Content HEX)
    string(REGEX REPLACE "(..)" " \\1" Content "${Content}")
    string(REGEX MATCHALL " 0a" Ends "${Content}")
    string(REGEX MATCHALL " 0d 0a" CrLfEnds "${Content}")
    list(LENGTH Ends LineEnds)
    list(LENGTH CrLfEnds CrLf)
    if(LineEnds EQUAL 0 OR NOT CrLf EQUAL LineEnds)
        message(SEND_ERROR "${Text}: ${CrLf} of its ${LineEnds} lines end in CR LF")
    endif()
endforeach()

# The notice names Qt's licence, its text in the folder, and the source this Qt was built from.
file(READ "${Folder}/Qt-NOTICE.txt" Notice)
foreach(Part "GNU Lesser General Public License версии 3" "LGPL-3.0-only.txt" "${QT_SOURCE}")
    string(FIND "${Notice}" "${Part}" At)
    if(At EQUAL -1)
        message(SEND_ERROR "Qt-NOTICE.txt does not say \"${Part}\":\n${Notice}")
    endif()
endforeach()

# The installer's licence page: the game's terms as the copyright file gives them and the same
# notice, with no placeholder of CPack's.
file(READ "${WORK}/packages/_CPack_Packages/win64/NSIS/project.nsi" Script)
if(NOT Script MATCHES "\n *!insertmacro MUI_PAGE_LICENSE \"([^\"]+)\"")
    message(SEND_ERROR "the installer has no licence page")
else()
    file(READ "${CMAKE_MATCH_1}" Page)
    file(STRINGS "${SOURCE}/debian/copyright" Terms REGEX "^ Movrani Soft has published")
    string(STRIP "${Terms}" Terms)
    foreach(Part "${Terms}" "GNU Lesser General Public License" "${QT_SOURCE}")
        string(FIND "${Page}" "${Part}" At)
        if(Part STREQUAL "" OR At EQUAL -1)
            message(SEND_ERROR "the licence page does not say \"${Part}\":\n${Page}")
        endif()
    endforeach()
    if(Page MATCHES "CPack|No license provided")
        message(SEND_ERROR "the licence page keeps CPack's placeholder:\n${Page}")
    endif()
endif()

# The installer's own manifest, in the stub at the start of its file: DPI-aware, so that Windows
# does not stretch its pages blurred, and started with the user's own rights, which installing
# for the user alone needs no more than (for all users it asks for them itself).
file(READ "${WORK}/packages/${Base}.exe" Stub LIMIT 262144 HEX)
foreach(Part [=[<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>]=]
             [=[<requestedExecutionLevel level="asInvoker" uiAccess="false"/>]=]
             [=[<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>]=])
    string(HEX "${Part}" Hex)
    string(FIND "${Stub}" "${Hex}" At)
    if(At EQUAL -1)
        message(SEND_ERROR "the installer's manifest lacks ${Part}")
    endif()
endforeach()
