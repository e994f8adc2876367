// In the web build the data folder lives in memory and is mirrored to the
// browser's IndexedDB by the page (web/pre.js). PersistWebFiles hands every
// file changed there since the last call to IndexedDB, in one transaction
// issued before it returns; the save store calls it after each committed
// batch, so what the desktop keeps after a killed process, the page keeps
// after a closed tab. Does nothing outside a page.
#pragma once

namespace ec::platform {

void PersistWebFiles();

}  // namespace ec::platform
