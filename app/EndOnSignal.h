#pragma once

// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C, a closed terminal) end the program as its user
// closing it does: the windows it waits in are closed one after the other from the innermost
// (a report under the progress window is cancelled, a preview stops, the print setup dialog is
// cancelled), then the main window; the message loop returns and the units end in their order,
// so no temporary folder, held print job or half-written file is left behind. A second signal
// while that runs ends the program at once. Needs the Qt application object; call it once.
void EndProgramOnSignals();
// The signal that asked the program to end; 0 when none did.
int EndingSignal();
