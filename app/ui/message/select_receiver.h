#pragma once

#include "network/data/contact_mobile.h"

#include <QVariantMap>
#include <QWidget>

#include <memory>

class BottomButton;
class CustomTextField;
class PagedListView;
class QScrollArea;
class SeleceReceiverController;

// "받는 사람 선택": the numbers of the current line's address book, searchable, with typed numbers
// added by "+", the chosen ones as chips, and "확인" on to the conversation or a new reservation.
// Each opening has its own controller, made with the opener's arguments and gone with the page.
class SelectReceiver : public QWidget {
    Q_OBJECT
public:
    explicit SelectReceiver(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
    ~SelectReceiver() override;

    static void open(const QVariantMap &arguments = {});

    SeleceReceiverController *controller() const { return m_controller.get(); }
    CustomTextField *field() const { return m_field; }
    PagedListView *listView() const { return m_list; }
    QScrollArea *chips() const { return m_chips; }
    BottomButton *confirmButton() const { return m_confirm; }

    // The label before a row's number: the nickname or the kind label, and a blank; else "".
    static QString getGroupName(const marvik::data::ContactMobile &row);
    // A chip: a typed receiver's formatted number, else the name, a blank and the kind label; a
    // number with neither (not in the address book) shows formatted too.
    static QString getSelectedName(const marvik::data::ContactMobile &receiver);

private:
    QWidget *buildPlus();
    QWidget *receiverRow(int index);
    QWidget *chip(const marvik::data::ContactMobile &receiver, qsizetype index);
    void showReceivers(const QList<marvik::data::ContactMobile> &receivers);

    std::unique_ptr<SeleceReceiverController> m_controller;
    CustomTextField *m_field = nullptr;
    PagedListView *m_list = nullptr;
    QScrollArea *m_chips = nullptr;
    QWidget *m_chipRow = nullptr;
    BottomButton *m_confirm = nullptr;
};
