#include "screens.h"

namespace quillo {

Screen* createScreen(ScreenId id, ScreenContext& context) {
    switch (id) {
    default:
        break;
    }
    Q_UNUSED(context);
    qFatal("screen %d is not built", int(id));
}

} // namespace quillo
