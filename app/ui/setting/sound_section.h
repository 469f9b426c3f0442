#pragma once

#include "core/rx.h"
#include "util/while_alive.h"

#include <QString>
#include <QWidget>

#include <functional>

class DirectInputField;
class GenderCard;
class SoundOptionList;
struct TextInput;

// The spoken announcement of the absence, working-hours and ringback screens: the heading
// "ARS음성 설정", the announcement rows with the direct-input row and its counter, the voice heading
// and the voice card.
class SoundSection : public QWidget {
    Q_OBJECT
public:
    // What the section shows and where its taps go: a screen controller's.
    struct Source {
        TextInput &typed;
        Rx<int> &typedLength;
        Rx<QString> &gender;
        std::function<void(int index)> onChoose;
        std::function<void(int index)> onPreview;
        std::function<void(const QString &gender)> onGender;
    };

    SoundSection(const Source &source, const QString &voiceHeading, QWidget *parent = nullptr);

    SoundOptionList *list() const { return m_list; }
    DirectInputField *input() const { return m_input; }
    GenderCard *voice() const { return m_voice; }

private:
    SoundOptionList *m_list;
    DirectInputField *m_input;
    GenderCard *m_voice;
};

// The source of controller's announcement: choose and preview take its rows' taps; the typed text,
// its length and the voice are its soundTextController, soundTextLength and soundGender. The taps
// do nothing once controller is gone.
template <class C>
SoundSection::Source soundSourceOf(C *controller, void (C::*choose)(int), void (C::*preview)(int)) {
    return {.typed = controller->soundTextController,
            .typedLength = controller->soundTextLength,
            .gender = controller->soundGender,
            .onChoose = whileAlive(controller, choose),
            .onPreview = whileAlive(controller, preview),
            .onGender = whileAlive(controller, &C::chooseGender)};
}
