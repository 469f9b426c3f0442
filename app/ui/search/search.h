#pragma once

#include "network/data/address_data.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CustomText;
class CustomTextField;
class ISearchController;
class PagedListView;

// "검색": the address book of the current line searched by name or number while the teacher types;
// a tap on a card opens its quick actions. Registers its controller when made and removes it when
// it goes. Arguments: empty or {"keyword": text}, written into the field and searched at once.
class Search : public QWidget {
    Q_OBJECT
public:
    explicit Search(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
    ~Search() override;

    static void open(const QVariantMap &arguments = {});

    ISearchController *controller() const { return m_controller; }
    CustomTextField *field() const { return m_field; }
    PagedListView *listView() const { return m_list; }
    CustomText *countLine() const { return m_count; }

    // One result row: name, label and hyphenated number, class; a tap opens the quick actions.
    static QWidget *itemAddress(const marvik::data::AddressData &card);
    // The first number's contactMobile ("" without one).
    static QString getNumber(const marvik::data::AddressData &card);
    // The first number's display name and one blank; "" without numbers.
    static QString getGroupName(const marvik::data::AddressData &card);

private:
    ISearchController *m_controller = nullptr;
    CustomTextField *m_field = nullptr;
    PagedListView *m_list = nullptr;
    CustomText *m_count = nullptr;
};
