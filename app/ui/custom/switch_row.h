#pragma once

#include <QWidget>

#include <functional>

class CInkWell;
class CustomSwitch;
class CustomText;

// A row with a title and a switch at its right, and an optional description under both. A tap
// on the row toggles the switch; the switch sets it. Either way onChanged gets the new value.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QString &title, const QString &description, bool on,
              std::function<void(bool on)> onChanged, QWidget *parent = nullptr);

    CustomSwitch *switchButton() const { return m_switch; }
    CInkWell *tapArea() const { return m_tap; }
    bool isOn() const;
    // Follows the controller's value without reporting it.
    void setOn(bool on);
    // Screens that grey the title with the switch restyle it.
    CustomText *titleText() const { return m_title; }

private:
    CustomSwitch *m_switch;
    CInkWell *m_tap;
    std::function<void(bool)> m_onChanged;
    CustomText *m_title;
};
