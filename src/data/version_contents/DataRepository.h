// The base of the server's repositories: one table in memory, loaded once and saved whole. Every operation but Load
// and Save has ended when it returns, and hands out the stored row itself.
#pragma once

#include <vector>

#include "data/version_contents/DataProvider.h"

namespace Quorvel {

class IDataRepositoryTag : public virtual Object {};

class IDataRepositorySave : public virtual Object {
public:
    virtual Task<> Save() = 0;
};

template <class TData>
class IDataRepositoryRead : public virtual Object {
public:
    /// None when there is no such row.
    virtual Task<Ref<TData>> Get(int64_t id) = 0;
    /// For each id its row or none.
    virtual Task<std::vector<Ref<TData>>> Get(std::vector<int64_t> ids) = 0;
};

template <class TData>
class IDataRepositoryWrite : public virtual Object {
public:
    /// Gives the record its id.
    virtual Task<Ref<TData>> Add(Ref<TData> record) = 0;
    virtual Task<> Update(Ref<TData> record) = 0;
};

template <class TData>
class IDataRepositoryDelete : public virtual Object {
public:
    virtual Task<> Remove(int64_t id) = 0;
    virtual Task<> Remove(Ref<TData> record) = 0;
};

template <class TData>
class IDefinitionDataRepositoryRead : public virtual Object {
public:
    virtual Task<Ref<TData>> Get(int64_t id, int64_t version) = 0;
    virtual Task<std::vector<Ref<TData>>> Get(std::vector<int64_t> ids, int64_t version) = 0;
    virtual Task<std::vector<Ref<TData>>> GetAll(int64_t version) = 0;
};

template <class TData>
class IDataRepository : public virtual IDataRepositorySave,
                        public virtual IDataRepositoryTag,
                        public virtual IDataRepositoryRead<TData>,
                        public virtual IDataRepositoryWrite<TData>,
                        public virtual IDataRepositoryDelete<TData> {};

/// What the server needs of every repository at start-up.
class IDataRepositoryLoad : public virtual Object {
public:
    virtual Task<> Load() = 0;
};

template <class TData>
class ADataRepository : public virtual IDataRepository<TData>,
                        public virtual IDefinitionDataRepositoryRead<TData>,
                        public virtual IDataRepositoryLoad {
public:
    using Records = std::vector<Ref<TData>>;

    explicit ADataRepository(Ref<IDataProvider<TData>> dataProvider) : dataProvider(std::move(dataProvider)) {}

    /// Until it has ended, every other operation fails.
    Task<> Load() override {
        table = co_await dataProvider->Load();
        OnLoadCompleted();
    }
    /// Changes stay in memory until it is called.
    Task<> Save() override { return dataProvider->Save(table); }

    const Ref<SerializableDataTable<TData>>& Table() const { return table; }

    Task<Ref<TData>> Get(int64_t id) override { return TaskFromResult(table->Get(id)); }
    Task<Records> Get(std::vector<int64_t> ids) override {
        Records records;
        for (int64_t id : ids) records.push_back(table->Get(id));
        return TaskFromResult(std::move(records));
    }

    // There is only one version of the data.
    Task<Ref<TData>> Get(int64_t id, int64_t) override { return Get(id); }
    Task<Records> Get(std::vector<int64_t> ids, int64_t) override { return Get(std::move(ids)); }
    Task<Records> GetAll(int64_t) override { return TaskFromResult(table->GetAll()); }

    Task<Ref<TData>> Add(Ref<TData> record) override {
        table->Add(record);
        return TaskFromResult(std::move(record));
    }
    Task<> Update(Ref<TData> record) override {
        table->Update(record);
        return CompletedTask();
    }
    Task<> Remove(Ref<TData> record) override { return ADataRepository::Remove(record->Id); }
    Task<> Remove(int64_t id) override {
        table->Remove(id);
        return CompletedTask();
    }

protected:
    /// The place to build indexes.
    virtual void OnLoadCompleted() {}

private:
    Ref<IDataProvider<TData>> dataProvider;
    Ref<SerializableDataTable<TData>> table;
};

}  // namespace Quorvel
