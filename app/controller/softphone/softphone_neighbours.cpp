#include "controller/softphone/softphone_neighbours.h"

#include "ui/intro/intro.h"

// The dial pad, the call history and the intro controller are not part of the application yet;
// until they are, there is nothing registered to act on.
void SoftphoneNeighbours::clearDialPad() {}

void SoftphoneNeighbours::reloadCallHistory() {}

void SoftphoneNeighbours::resetIntro() {}

QWidget *SoftphoneNeighbours::makeIntroPage() {
    return new Intro;
}
