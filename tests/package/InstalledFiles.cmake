# The desktop entry passes desktop-file-validate without a warning, starts the installed
# program and shows its icon under the Russian name.
# In: VALIDATE (desktop-file-validate), ENTRY (the .desktop file).
execute_process(COMMAND "${VALIDATE}" "${ENTRY}" RESULT_VARIABLE Result OUTPUT_VARIABLE Output
                ERROR_VARIABLE Output)
if(NOT Result EQUAL 0 OR NOT Output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${ENTRY}:\n${Output}")
endif()
file(READ "${ENTRY}" Text)
function(expect Line)
    string(FIND "\n${Text}" "\n${Line}\n" At)
    if(At EQUAL -1)
        message(SEND_ERROR "${ENTRY}: no line \"${Line}\"")
    endif()
endfunction()
expect([=[[Desktop Entry]]=])
expect([=[Type=Application]=])
expect([=[Name=Шашки]=])
expect([=[Name[ru]=Шашки]=])
expect([=[Exec=zarvel]=])
expect([=[Icon=zarvel]=])
expect([=[Categories=Game;BoardGame;]=])
