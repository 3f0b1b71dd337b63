#pragma once

// The application object's identity: the title shown in the task bar and error boxes, and the
// desktop entry that the window belongs to. Call after QApplication is made.
void SetUpApplication();
