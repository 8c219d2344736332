# The Windows program as it ships. cmake --install gives a folder that runs as it stands: the
# program, the Qt and MinGW DLLs it loads, the platform and style plugins, Qt's Russian texts and
# the licences that come with them. CPack makes of it a portable zip and an NSIS installer.
# Included by this folder's CMakeLists.txt, before CPack.

# Qt's DLLs beside the program make it its own Qt prefix: plugins and translations are looked
# for in the program's folder.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              $<TARGET_FILE:Qt6::Network> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# MinGW's C++ runtime and threads, which the program and Qt's DLLs load, lie beside Qt's DLLs
# (tools/build-qt-windows puts them there; MSYS2 keeps them there too).
set(QtBin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(Dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    if(NOT EXISTS ${QtBin}/${Dll})
        message(FATAL_ERROR "${Dll} is not beside Qt's DLLs in ${QtBin}")
    endif()
    install(FILES ${QtBin}/${Dll} DESTINATION .)
endforeach()
set(QtTexts ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ru.qm)
if(EXISTS ${QtTexts})
    install(FILES ${QtTexts} DESTINATION translations)
else()
    message(WARNING "No ${QtTexts}: the installed program shows Qt's own texts in English")
endif()
# The LGPL's and GPL's texts for Qt, and the runtime's licences, which tools/build-qt-windows
# gathers in Qt's prefix: under their own names, with the line ends Windows' editors expect.
set(Licences ${QT6_INSTALL_PREFIX}/licenses)
set(WindowsTexts ${PROJECT_BINARY_DIR}/windows-texts)
file(REMOVE_RECURSE ${WindowsTexts})
if(EXISTS ${Licences})
    file(GLOB LicenceFiles LIST_DIRECTORIES false ${Licences}/*)
    foreach(File ${LicenceFiles})
        file(READ ${File} Text)
        string(REPLACE "\r\n" "\n" Text "${Text}")
        string(REPLACE "\n" "\r\n" Text "${Text}")
        cmake_path(GET File FILENAME Name)
        file(WRITE ${WindowsTexts}/licenses/${Name} "${Text}")
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LicenceFiles})
    install(DIRECTORY ${WindowsTexts}/licenses/ DESTINATION licenses)
else()
    message(WARNING "No licences folder in Qt's prefix ${QT6_INSTALL_PREFIX}: the installed "
                    "folder lacks the licence texts that Qt's LGPL asks to ship")
endif()

# What the folder and the installer's licence page say of Qt: its licence and where its source
# is. tools/build-qt-windows notes the Debian source it built from.
set(ZARVEL_QT_VERSION ${Qt6Core_VERSION})
set(QtBuilt ${QT6_INSTALL_PREFIX}/zarvel-build-done)
if(EXISTS ${QtBuilt})
    file(STRINGS ${QtBuilt} QtSource LIMIT_COUNT 1)
    string(REGEX REPLACE "^qt6-base " "" QtSource "${QtSource}")
    string(JOIN "\n" ZARVEL_QT_SOURCE
           "Исходный код этой Qt — пакет исходного кода Debian qt6-base ${QtSource}, из которого"
           "она собрана без изменений компилятором MinGW-w64:"
           "  https://snapshot.debian.org/package/qt6-base/${QtSource}/"
           "(в Debian: apt-get source qt6-base=${QtSource}).")
else()
    string(REGEX MATCH "^[0-9]+\\.[0-9]+" QtSeries "${ZARVEL_QT_VERSION}")
    string(JOIN "\n" ZARVEL_QT_SOURCE
           "Исходный код этой Qt — модуль qtbase версии ${ZARVEL_QT_VERSION} с сайта Qt:"
           "  https://download.qt.io/archive/qt/${QtSeries}/${ZARVEL_QT_VERSION}/submodules/")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/QtNotice.txt.in ${PROJECT_SOURCE_DIR}/debian/copyright)
# UTF-8 with its mark, which Notepad and the installer's licence page need to read it as such.
string(ASCII 239 187 191 Bom)
configure_file(${CMAKE_CURRENT_LIST_DIR}/QtNotice.txt.in ${WindowsTexts}/QtNotice.txt @ONLY)
file(READ ${WindowsTexts}/QtNotice.txt QtNotice)
string(REPLACE "\n" "\r\n" Text "${QtNotice}")
file(WRITE ${WindowsTexts}/Qt-NOTICE.txt "${Bom}${Text}")
install(FILES ${WindowsTexts}/Qt-NOTICE.txt DESTINATION .)

# The licence page: the game's own terms, as the copyright file gives them, then the Qt notice.
# The paragraph for all files names the holder and the licence, whose own paragraph gives its text.
file(READ ${PROJECT_SOURCE_DIR}/debian/copyright Copyright)
if(NOT Copyright MATCHES "\nFiles: \\*\nCopyright: ([^\n]+)\nLicense: ([^\n]+)\n")
    message(FATAL_ERROR "debian/copyright has no paragraph for all files")
endif()
set(Holder "${CMAKE_MATCH_1}")
set(Licence "${CMAKE_MATCH_2}")
if(NOT Copyright MATCHES "\n\nLicense: ${Licence}\n(( [^\n]*\n)+)")
    message(FATAL_ERROR "debian/copyright has no text for the licence ${Licence}")
endif()
string(REGEX REPLACE "(^|\n) \\.?" "\\1" Terms "${CMAKE_MATCH_1}")
set(Terms "© ${Holder}\n\n${Terms}")
string(CONFIGURE "${Terms}" Terms @ONLY)
string(JOIN "\n" GameTerms
       "Условия использования программы «Шашки» (Zarvel) ${PROJECT_VERSION}"
       ""
       "Movrani Soft не опубликовала условий лицензии на эту программу: сверх того, что"
       "разрешает закон её пользователям, все права принадлежат правообладателю. Прежде чем"
       "копировать программу или передавать её другим, спросите разрешения у производителя"
       "по адресу ${ZARVEL_CONTACT_EMAIL}."
       ""
       "Те же условия в их исходном виде (файл copyright программы):"
       ""
       "${Terms}")
# The folder's own texts: the game's terms, and a few lines on what it is and how it starts.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/README.txt.in)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${WindowsTexts}/README.unix.txt @ONLY)
file(READ ${WindowsTexts}/README.unix.txt Readme)
foreach(Text Readme GameTerms)
    string(STRIP "${${Text}}" ${Text})
    string(APPEND ${Text} "\n")
    string(REPLACE "\n" "\r\n" ${Text} "${${Text}}")
endforeach()
file(WRITE ${WindowsTexts}/README.txt "${Bom}${Readme}")
file(WRITE ${WindowsTexts}/COPYRIGHT.txt "${Bom}${GameTerms}")
install(FILES ${WindowsTexts}/README.txt ${WindowsTexts}/COPYRIGHT.txt DESTINATION .)
string(JOIN "\n" LicencePage "${GameTerms}" "${QtNotice}")
string(REPLACE "\r\n" "\n" LicencePage "${LicencePage}")
# The page's box is narrower than the texts' lines: its paragraphs are left for it to wrap.
string(REGEX REPLACE "([^\n])\n([^\n ])" "\\1 \\2" LicencePage "${LicencePage}")
string(REPLACE "\n" "\r\n" LicencePage "${LicencePage}")
file(WRITE ${WindowsTexts}/LicencePage.txt "${Bom}${LicencePage}")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME zarvel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Шашки")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zarvel)
set(CPACK_PACKAGE_EXECUTABLES Zarvel "Шашки")
set(CPACK_RESOURCE_FILE_LICENSE ${WindowsTexts}/LicencePage.txt)
# The installer's script is NSIS.template.in beside this file, which speaks Russian throughout.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_ZARVEL_PROGRAM Zarvel.exe)
set(CPACK_ZARVEL_BRANDING "${CPACK_PACKAGE_VENDOR} · Шашки ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Шашки")
set(CPACK_NSIS_DISPLAY_NAME "Шашки")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/MainIcon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/MainIcon.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "${ZARVEL_SITE_URL}")
set(CPACK_NSIS_CONTACT "${ZARVEL_CONTACT_EMAIL}")
