#pragma once

// Asks, when quitting with several modified documents, whether to review them: 1 review,
// 2 cancel the quit, 7 discard every change.
int MessageBoxReviewChanges(int modifiedCount);
