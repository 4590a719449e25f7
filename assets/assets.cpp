#include "assets/assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE has to be expanded outside any namespace.
static void registerAssetResources()
{
    Q_INIT_RESOURCE(assets);
    Q_INIT_RESOURCE(start_picture);
}

namespace assets {

void init()
{
    registerAssetResources();
}

} // namespace assets
