// The pictures compiled into the program from Zarvel.qrc: the icons and the About window's photo.
#pragma once

// Registers them. They live in a static library, whose linker keeps them only if something
// calls this; whatever shows one of them calls it first, and a second call does nothing.
void InitResources();
