/*
 * Limits Qt's global pool, and so the whole process.
 */
#include "saver/ImageThreads.h"

#include <QThreadPool>

namespace saver {

void KeepImageWorkOnOneThread() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace saver
