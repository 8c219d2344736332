// The baselines the figures are set against, on views kept for the whole run.
#pragma once

namespace Baselines {

// One Refresh of a 536 × 536 view holding the crowded middle game: 24 pieces, kings among them.
void Refresh536();
// The 64 cells of a view of that side filled alone, on a surface like the view's.
void CellFill(int Side);
// Lets go of the views while the application still runs.
void Finish();

} // namespace Baselines
