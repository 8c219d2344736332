// What the windows show accessibility clients beyond Qt's own interfaces, set up by the start-up
// through this header, which names no accessibility type.
#pragma once

// Lets every board view answer clients as a table of its cells; once is enough, and it may come
// after views are made, as long as no client has asked for one of them yet.
void InstallBoardAccessible();
