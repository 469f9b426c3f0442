#pragma once

#include <QPointer>
#include <QWidget>

class AddressDeleteController;
class BottomButton;
class CustomTextField;
class PagedListView;

// "연락처 삭제": the cards matching the field as checkable rows and the bar that deletes the ticked
// ones at once. Registers its controller when made and removes it when it goes.
class AddressDelete : public QWidget {
    Q_OBJECT
public:
    explicit AddressDelete(QWidget *parent = nullptr);
    ~AddressDelete() override;

    static void open();

    AddressDeleteController *controller() const { return m_controller; }
    CustomTextField *field() const { return m_field; }
    PagedListView *listView() const { return m_list; }
    BottomButton *deleteButton() const { return m_button; }

    // "삭제", or "삭제(N개 선택)" with ticks.
    static QString buttonTitle(qsizetype ticked);

private:
    AddressDeleteController *m_controller = nullptr;
    CustomTextField *m_field = nullptr;
    PagedListView *m_list = nullptr;
    BottomButton *m_button = nullptr;
};
