#pragma once

namespace marvik::platform {
class ProcessLauncher;
}

// Starts the updater program the installation put in place (AppSettings::installedUpdaterPath)
// with the shell's "open" verb. A program that cannot be started shows nothing.
void openInstalledUpdater();

// The launcher openInstalledUpdater uses (not owned); nullptr restores the platform's own.
// Returns the one installed before.
marvik::platform::ProcessLauncher *setInstalledUpdaterLauncher(marvik::platform::ProcessLauncher *launcher);
