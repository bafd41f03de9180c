// The remote bundle downloader's types.
#pragma once

namespace Tarnwick {

void RegisterDownloads();

}  // namespace Tarnwick
