// Paragraphs of one script that read left to right are shaped directly, face by face, with shaping plans kept from
// one text to the next; every other paragraph goes through the bidirectional itemizer. Both give the same glyphs.
#pragma once

namespace Quorvel::Itemizer {

/// Sends every paragraph through the itemizer, to check the direct way against it.
void SetAlwaysUsed(bool always);

}  // namespace Quorvel::Itemizer
