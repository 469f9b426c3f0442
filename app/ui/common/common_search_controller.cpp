/*
 * Sets the search to page 1 with 100 entries a page.
 */
#include "ui/common/common_search_controller.h"

void CommonSearchController::onInit() {
    page.set(1);
    size.set(100);
}
