# The Windows program as it ships. cmake --install gives a folder that runs as it stands: the
# program, the Qt and MinGW DLLs it loads, the platform and style plugins, Qt's Russian texts and
# the licences that come with them. CPack makes of it a portable zip and an NSIS installer.
# Included by the top folder's CMakeLists.txt, where Qt's targets are known, before CPack.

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
# The LGPL's and GPL's texts for Qt, and the runtime's licences; tools/build-qt-windows gathers
# them in Qt's prefix.
if(EXISTS ${QT6_INSTALL_PREFIX}/licenses)
    install(DIRECTORY ${QT6_INSTALL_PREFIX}/licenses/ DESTINATION licenses)
else()
    message(WARNING "No licences folder in Qt's prefix ${QT6_INSTALL_PREFIX}: the installed "
                    "folder lacks the licence texts that Qt's LGPL asks to ship")
endif()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME zarvel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Шашки")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zarvel)
set(CPACK_PACKAGE_EXECUTABLES Zarvel "Шашки") # the Start menu's entry
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Шашки")
set(CPACK_NSIS_DISPLAY_NAME "Шашки")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/MainIcon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/MainIcon.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME Zarvel.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "${ZARVEL_SITE_URL}")
set(CPACK_NSIS_CONTACT "${ZARVEL_CONTACT_EMAIL}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The texts are Russian, so the installer is a Unicode one; a 64-bit one, as the program is, which
# also lets Wine without its 32-bit part run it. Its own file carries the version.
# (CPack passes double quotes on badly: NSIS takes single ones too.)
string(JOIN "\n" CPACK_NSIS_DEFINES
       "  Target amd64-unicode"
       "  VIProductVersion ${PROJECT_VERSION}"
       "  VIAddVersionKey /LANG=0 ProductName 'Шашки'"
       "  VIAddVersionKey /LANG=0 CompanyName '${CPACK_PACKAGE_VENDOR}'"
       "  VIAddVersionKey /LANG=0 FileDescription 'Установка программы «Шашки»'"
       "  VIAddVersionKey /LANG=0 FileVersion ${PROJECT_VERSION}"
       "  VIAddVersionKey /LANG=0 LegalCopyright '© 2004 ${CPACK_PACKAGE_VENDOR}'"
       # CPack's uninstaller removes the program's own key only, leaving the maker's empty.
       "  Function un.onUninstSuccess"
       "    DeleteRegKey /ifempty SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}'"
       "  FunctionEnd")
