// Forward declarations for headers that only pass these along.
#pragma once

namespace Quorvel {

class IApi;
class ICommunicationHub;
class IContextData;
class ILoginModelProvider;
class ILoginProxy;
struct BinaryRequest;
struct BinaryResponse;
struct IServiceSession;
struct Result;
template <class TSession>
class ServiceContext;

using IResult = Result;
using IContextResult = Result;

}  // namespace Quorvel
