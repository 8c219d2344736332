// For the window tests: ZARVEL_FONT_STAND_IN=DejaVu shows the forms as on a system without the
// Liberation fonts.
#pragma once

#include <QFont>
#include <QString>

inline void UseStandInFontsIfAsked() {
    if (qEnvironmentVariable("ZARVEL_FONT_STAND_IN") != QLatin1String("DejaVu"))
        return;
    for (const char* Family : {"MS Sans Serif", "Courier New"})
        QFont::removeSubstitutions(QLatin1String(Family));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"));
}
