// How much reading a 100-row page through the records costs over parsing its JSON text alone.
#include "network/data/result_address.h"
#include "network/data/result_call.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace marvik::data;

namespace {

// Builds the heavier page: 100 rows with three numbers each, so 300 nested records. The null
// nickname and the Korean text make the reader handle a missing value and multi-byte characters.
std::string contactsPage() {
    Json content = Json::array();
    for (int i = 0; i < 100; ++i) {
        Json numbers = Json::array();
        for (int n = 0; n < 3; ++n)
            numbers.push_back({{"contactSeq", i},
                               {"groupSeq", 2},
                               {"groupSection", "PERSONAL"},
                               {"groupType", "STUDENT"},
                               {"contactMobile", "0101234" + std::to_string(1000 + n)},
                               {"contactTypeDisplayName", "보호자"},
                               {"contactNickname", nullptr},
                               {"roomId", "r"}});
        content.push_back({{"clazzSeq", i},
                           {"contactName", "김학생" + std::to_string(i)},
                           {"contactSection", "SCHOOL"},
                           {"contactType", "STUDENT"},
                           {"clazzName", "3학년 2반"},
                           {"isModify", false},
                           {"contactMobileList", numbers},
                           {"contactSeq", i},
                           {"groupName", "우리반"}});
    }
    // The paging figures agree with each other: 250 elements at 100 a page make 3 pages, and this
    // is not the last.
    return Json{
        {"resultCode", "000"},
        {"resultMessage", "성공"},
        {"resultData", {{"content", content}, {"totalPages", 3}, {"totalElements", 250}, {"last", false}}}}
        .dump();
}

// The flat counterpart: 100 rows without nested lists, and an envelope without resultMessage.
std::string callsPage() {
    Json content = Json::array();
    for (int i = 0; i < 100; ++i)
        content.push_back({{"callSeq", 1000 + i},
                           {"contactSeq", i},
                           {"contactName", "김학생"},
                           {"opponentNumber", "01012345678"},
                           {"callTime", "2024-03-02 10:00:00"},
                           {"callType", "RECV"},
                           {"record", "https://example.invalid/r.mp3"},
                           {"callCount", 1},
                           {"recordTime", "01:02"},
                           {"isRecordText", true},
                           {"sttSumarization", "요약"},
                           {"contentType", "CALL"}});
    return Json{{"resultCode", "000"}, {"resultData", {{"content", content}, {"totalPages", 1}}}}.dump();
}

// Gives the mean over all runs, the first included: 60 ms for 300 runs gives 200000 ns.
template <class Fn> double nsPerRun(Fn &&fn) {
    constexpr int runs = 300;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        fn();
    return double(timer.nsecsElapsed()) / runs;
}

// The records timing parses the text as well, so a ratio of 1.30 means the records add 30 percent
// to parsing alone. Printing sink keeps the results in use, so the work cannot be optimised away.
// It also serves as a check: contacts gives 300 x 3 top-level members plus 300 pages read, 1200 in
// all, and calls gives 300 x 2 + 300 = 900.
template <class Reply> void compare(const char *what, const std::string &text) {
    std::size_t sink = 0;
    const double parse = nsPerRun([&] { sink += Json::parse(text).size(); });
    const double records = nsPerRun([&] { sink += Reply::fromJson(Json::parse(text)).resultData ? 1 : 0; });
    std::printf("%-9s %7zu bytes  parse %8.1f us  records %8.1f us  ratio %.2f  (%zu)\n", what, text.size(),
                parse / 1000, records / 1000, records / parse, sink);
}

} // namespace

int main() {
    // The page text is built before compare runs, so making it is not timed.
    compare<ResultAddress>("contacts", contactsPage());
    compare<ResultCall>("calls", callsPage());
    return 0;
}
