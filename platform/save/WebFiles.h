// In the web build the data folder is a file system in memory mirrored to the
// browser's IndexedDB (the page mounts it before the game starts, see
// web/pre.js). PersistWebFiles starts copying what changed there to
// IndexedDB; the save store calls it after each committed batch, so what the
// desktop keeps after a killed process, the page keeps after a closed tab.
// Calls while a copy runs are folded into one more copy after it. Does
// nothing outside a page.
#pragma once

namespace ec::platform {

void PersistWebFiles();

}  // namespace ec::platform
