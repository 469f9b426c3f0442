#pragma once

// The download updater's state.
enum class UpdatStatus { idle, downloading, readyToInstall, error };
