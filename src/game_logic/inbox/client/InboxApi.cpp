/*
 * Keeps the client's copy of the inbox and exchanges it with the server through a facade with one
 * method for each request. A successful reply replaces the whole copy, while cached reads and
 * deletes change it at once and queue their ids. RunCachedMessages later sends those queues as
 * batches, and a claim flushes them before its own request.
 */
#include "game_logic/inbox/client/InboxApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "game_logic/rewards/client/RewardApi.h"

namespace Tarnwick {

namespace {

using namespace InboxServiceConstants;

class InboxFacade final : public AServiceFacade {
public:
    auto LoadInbox() { return SendMessageAsync(LOAD_INBOX); }
    auto ReadMessage(std::vector<int64_t> ids) {
        return SendMessageAsync(READ_MESSAGE, Make<HandleMessageRequest>(std::move(ids)));
    }
    auto ClaimMessage(std::vector<int64_t> ids) {
        return SendMessageAsync(CLAIM_MESSAGE, Make<HandleMessageRequest>(std::move(ids)));
    }
    auto DeleteMessage(std::vector<int64_t> ids) {
        return SendMessageAsync(DELETE_MESSAGE, Make<HandleMessageRequest>(std::move(ids)));
    }
};

class InboxApi final : public AApi<InboxFacade>, public virtual IInboxApi {
public:
    // The queues are cleared after the reply, so ids cached while the load was under way are
    // dropped too. On an error both the copy and the queues stay as they were.
    Task<> LoadInbox() override {
        const auto result = co_await serviceFacade->LoadInbox();
        if (result->HasError()) co_return;
        readCachedId.clear();
        deleteCachedId.clear();
        Replace(*result);
    }

    Task<> ReadMessage(std::vector<int64_t> ids) override {
        const auto result = co_await serviceFacade->ReadMessage(std::move(ids));
        if (!result->HasError()) Replace(*result);
    }

    Task<> ClaimMessage(std::vector<int64_t> ids) override {
        // The claim's reply overwrites the copy, so pending reads and deletes must reach the
        // server first or their local effect could be undone. If this flush throws, no claim is
        // sent.
        co_await RunCachedMessages();
        const auto result = co_await serviceFacade->ClaimMessage(std::move(ids));
        if (result->HasError()) co_return;
        // Looked up at the first successful claim and then kept, so the inbox can be made and
        // loaded without the reward API.
        if (!rewardApi) rewardApi = CommonLocator::Get<IRewardApi>();
        for (const auto& reward : result->OptionalReward) rewardApi->DistributeReward(reward);
        Replace(*result);
    }

    Task<> DeleteMessage(std::vector<int64_t> ids) override {
        const auto result = co_await serviceFacade->DeleteMessage(std::move(ids));
        if (!result->HasError()) Replace(*result);
    }

    // Callers share the live vector: CacheDeleteMessage and any successful reply change it, so
    // don't hold iterators across those calls or across an await.
    const std::vector<Ref<InboxMessage>>& GetMessages() const override { return messages; }

    // The id is queued even if the copy doesn't hold the message.
    void CacheReadMessage(int64_t id) override {
        if (const auto found = Find(id); found != messages.end()) (*found)->Read = true;
        readCachedId.push_back(id);
    }

    void CacheDeleteMessage(int64_t id) override {
        if (const auto found = Find(id); found != messages.end()) messages.erase(found);
        deleteCachedId.push_back(id);
    }

    Task<> RunCachedMessages() override {
        // Ids queued while a request is under way wait for the next flush.
        if (!readCachedId.empty()) {
            const auto sent = std::exchange(readCachedId, {});
            try {
                co_await ReadMessage(sent);
            } catch (...) {
                // Put back in front to keep the order: with 1 and 2 sent and 3 queued meanwhile,
                // the queue becomes 1, 2, 3. This works because ReadMessage was given a copy of
                // the ids.
                readCachedId.insert(readCachedId.begin(), sent.begin(), sent.end());
                throw;
            }
        }
        // Reached only if the reads didn't throw; otherwise the deletes are still queued for the
        // next flush.
        if (!deleteCachedId.empty()) {
            const auto sent = std::exchange(deleteCachedId, {});
            try {
                co_await DeleteMessage(sent);
            } catch (...) {
                deleteCachedId.insert(deleteCachedId.begin(), sent.begin(), sent.end());
                throw;
            }
        }
    }

private:
    std::vector<Ref<InboxMessage>>::iterator Find(int64_t id) {
        return std::ranges::find_if(messages, [id](const auto& message) { return message->Id == id; });
    }

    // A reply without inbox data empties the copy.
    void Replace(const LoadInboxResult& result) {
        messages = result.InboxData ? result.InboxData->Messages : std::vector<Ref<InboxMessage>>{};
    }

    std::vector<Ref<InboxMessage>> messages;
    std::vector<int64_t> readCachedId;
    std::vector<int64_t> deleteCachedId;
    Ref<IRewardApi> rewardApi;
};

}  // namespace

Ref<IInboxApi> MakeInboxApi() {
    return Make<InboxApi>();
}

}  // namespace Tarnwick
