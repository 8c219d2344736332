# Cross build of the whole game for 64-bit Windows by Debian's MinGW-w64, against the Qt for
# Windows that tools/build-qt-windows makes; the programs and tests run here under Wine.
execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/build-qt-windows --where
                OUTPUT_VARIABLE ZARVEL_WINDOWS_QT OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS ${ZARVEL_WINDOWS_QT}/zarvel-build-done)
    message(FATAL_ERROR "No Qt for Windows in ${ZARVEL_WINDOWS_QT}: run tools/build-qt-windows "
                        "first (it builds Qt once, in a few minutes)")
endif()

# Qt's own toolchain file loads the compilers' one that Qt was built with, and lets find_package
# look in Qt's prefix as well as in MinGW's sysroot.
include(${ZARVEL_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake)

# The programs use the C++ runtime that Qt's DLLs use: one runtime, shared, in the process.
# Qt's bin folder holds it beside Qt's DLLs, and is all that Wine needs on its path. The tests'
# offscreen platform takes its fonts from one folder, which the build fills.
set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPATH=Z:${ZARVEL_WINDOWS_QT}/bin"
    QT_FORCE_STDERR_LOGGING=1 "QT_QPA_FONTDIR=Z:${CMAKE_BINARY_DIR}/fonts"
    ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine)
get_property(ZARVEL_IN_TRY_COMPILE GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT ZARVEL_IN_TRY_COMPILE)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
