#pragma once

// A load the program makes by itself stays quiet; one the teacher asked for ("완료" after a failed
// load) shows the busy indicator and the client's error popup.
enum class LoadShown { Quiet, Asked };
