# Configures the project afresh with other link endpoints, as a packager would, and checks that
# the About window's layout compiles to exactly those texts, also when they hold characters
# that XML would take for markup.
# In: SOURCE (the source folder), WORK (a scratch folder), UIC (Qt's uic), GENERATOR.
set(Url "https://games.example/zarvel?from=about&lang=ru")
set(Caption "<games.example>")
set(Email "support&help@games.example")

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -G "${GENERATOR}"
                        -DZARVEL_TESTS=OFF -DZARVEL_BENCH=OFF
                        "-DZARVEL_SITE_URL=${Url}" "-DZARVEL_SITE_CAPTION=${Caption}"
                        "-DZARVEL_CONTACT_EMAIL=${Email}"
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "configuring with other endpoints failed:\n${Output}")
endif()
execute_process(COMMAND "${UIC}" "${WORK}/about/ui/About.ui" RESULT_VARIABLE Result
                OUTPUT_VARIABLE Code ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "uic cannot read the configured layout:\n${Errors}")
endif()

function(expect Line)
    string(FIND "${Code}" "${Line}" At)
    if(At EQUAL -1)
        message(SEND_ERROR "the compiled layout has no line\n  ${Line}")
    endif()
endfunction()
expect("lbSite->setText(QString::fromUtf8(\"${Caption}\"));")
expect("lbSite->setHint(QString::fromUtf8(\"${Url}\"));")
expect("lbemail->setText(QString::fromUtf8(\"e-mail: ${Email}\"));")
expect("lbemail->setHint(QString::fromUtf8(\"${Email}\"));")
