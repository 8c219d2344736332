# Compiles the Windows resource script with the MinGW resource compiler, reads the result back
# as text and checks the icon, the manifest and the version block in it.
# In: WINDRES, VERSION (the project's version, four numbers), and either CPP (the C preprocessor
# windres runs), RC (the configured script), ICONS (the folder that holds its icon) and WORK (a
# scratch folder); or EXE alone: a Windows program linked with the script, whose resources are
# read straight from it (by way of a .res file windres would lose their language).
if(DEFINED EXE)
    set(Compiled "${EXE}")
else()
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    # From another folder, as a build runs it: the icon is found through the include folder.
    execute_process(COMMAND "${WINDRES}" "--preprocessor=${CPP}" --preprocessor-arg=-xc-header
                            --preprocessor-arg=-DRC_INVOKED "-I${ICONS}" -i "${RC}" -o Zarvel.res
                            -O res
                    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE Result ERROR_VARIABLE Errors)
    if(NOT Result EQUAL 0)
        message(FATAL_ERROR "windres could not compile ${RC}:\n${Errors}")
    endif()
    set(Compiled "${WORK}/Zarvel.res")
endif()
execute_process(COMMAND "${WINDRES}" -i "${Compiled}" -O rc
                RESULT_VARIABLE Result OUTPUT_VARIABLE Text ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "windres could not read back ${Compiled}:\n${Errors}")
endif()
string(REGEX REPLACE "\n[ \t]+" "\n" Text "\n${Text}")

set(Failures 0)
function(expect What Line)
    string(FIND "${Text}" "\n${Line}" At)
    if(At EQUAL -1)
        message(SEND_ERROR "${What}: no line \"${Line}\"")
    endif()
endfunction()
function(expect_match What Pattern)
    if(NOT Text MATCHES "${Pattern}")
        message(SEND_ERROR "${What}: nothing matches ${Pattern}")
    endif()
endfunction()

# The icon: in the group named MAINICON, the images of 16, 24, 32, 48 and 256 pixels (256 is
# written 0), smallest first, each of one plane in 32-bit colour.
expect("icon group" [=["MAINICON" 14 /* RT_GROUP_ICON */]=])
expect("five icon images" [=[0, 1, 5,	 /* Has 5 elements.  */]=])
set(Element 0)
foreach(Size "020" "030" "040" "060" "000")
    math(EXPR Element "${Element} + 1")
    set(Line "\"\\\\${Size}\\\\${Size}\\\\000\\\\000\", 1, 32, ")
    expect_match("icon image ${Element}, 32-bit" "\n${Line}[^\n]*Element no ${Element}\\.")
endforeach()
# The resources are Russian.
expect("language" [=[LANGUAGE 25, 1]=])

# The manifest, resource 1 of type 24: Common Controls 6, per-monitor DPI awareness as Qt 6 asks
# for it, and Windows 8.1 and 10 named as supported.
if(NOT Text MATCHES "\n1 24 /\\* RT_MANIFEST \\*/[^\n]*\nBEGIN\n([^\n]*\n)*END\n")
    message(SEND_ERROR "no manifest as resource 1 of type 24")
else()
    string(REGEX MATCH "\n1 24 /\\* RT_MANIFEST \\*/[^\n]*\nBEGIN\n(([^E][^\n]*)?\n)*END\n" Manifest "${Text}")
    string(REPLACE "\"\"" "\"" Manifest "${Manifest}")
    foreach(Part [=[name="Microsoft.Windows.Common-Controls" version="6.0.0.0"]=]
                 [=[<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>]=]
                 [=[<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>]=]
                 [=[<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>]=]
                 [=[<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>]=]
                 [=[<requestedExecutionLevel level="asInvoker" uiAccess="false"/>]=])
        string(FIND "${Manifest}" "${Part}" At)
        if(At EQUAL -1)
            message(SEND_ERROR "the manifest lacks ${Part}:\n${Manifest}")
        endif()
    endforeach()
endif()

# The version block, field by field: the numbers are the project's.
string(REPLACE "." ", " Numbers "${VERSION}")
expect("file version" "FILEVERSION ${Numbers}")
expect("product version" "PRODUCTVERSION ${Numbers}")
expect("string table: Russian, code page 1251" [=[BLOCK "041904E3"]=])
expect("company" [=[VALUE "CompanyName", "Movrani Soft"]=])
expect("file description" [=[VALUE "FileDescription", L"\x0428\x0430\x0448\x043a\x0438"]=])
expect("file version string" "VALUE \"FileVersion\", \"${VERSION}\"")
expect("internal name" [=[VALUE "InternalName", ""]=])
expect("original file name" [=[VALUE "OriginalFilename", "Zarvel.exe"]=])
expect("product name" [=[VALUE "ProductName", L"Zarvel - \x0428\x0430\x0448\x043a\x0438"]=])
expect("product version string" [=[VALUE "ProductVersion", "1.0.0.0"]=])
expect("comments" [=[VALUE "Comments", ""]=])
expect_match("copyright names the maker" "\nVALUE \"LegalCopyright\", L?\"[^\n]*Movrani Soft")
expect_match("trademarks name the maker" "\nVALUE \"LegalTrademarks\", L?\"[^\n]*Movrani Soft")
expect("translation: Russian, code page 1251" [=[VALUE "Translation", 0x419, 1251]=])

# No string beyond those ten.
string(REGEX MATCHALL "\nVALUE \"[A-Za-z]+\", L?\"" Strings "${Text}")
list(LENGTH Strings Count)
if(NOT Count EQUAL 10)
    message(SEND_ERROR "the string table holds ${Count} strings, not 10:\n${Strings}")
endif()
