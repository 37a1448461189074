#pragma once

#include "package/pkg/IPkgFileSystem.h"
#include "package/pkg/PackageException.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Files kept in memory, sparsely: a file can be stretched past 4 GiB with truncate and only the
// pages actually written take memory. A write budget makes writes fail as a full disk would.
class MemoryFileSystem : public pkg::IPkgFileSystem {
public:
    struct Storage {
        static constexpr uint64_t kPage = 65536;
        std::map<uint64_t, std::vector<uint8_t>> pages;
        uint64_t size = 0;

        void read(uint64_t at, uint8_t* out, size_t count) const {
            while (count > 0) {
                const uint64_t page = at / kPage, offset = at % kPage;
                const size_t n = static_cast<size_t>(std::min<uint64_t>(count, kPage - offset));
                const auto it = pages.find(page);
                if (it == pages.end()) {
                    std::memset(out, 0, n);
                } else {
                    std::memcpy(out, it->second.data() + offset, n);
                }
                at += n;
                out += n;
                count -= n;
            }
        }
        void write(uint64_t at, const uint8_t* data, size_t count) {
            size = std::max(size, at + count);
            while (count > 0) {
                const uint64_t page = at / kPage, offset = at % kPage;
                const size_t n = static_cast<size_t>(std::min<uint64_t>(count, kPage - offset));
                auto& bytes = pages[page];
                bytes.resize(kPage);
                std::memcpy(bytes.data() + offset, data, n);
                at += n;
                data += n;
                count -= n;
            }
        }
        void truncate(uint64_t length) {
            for (auto it = pages.lower_bound((length + kPage - 1) / kPage); it != pages.end();) {
                it = pages.erase(it);
            }
            if (length < size && length % kPage != 0) {
                const auto it = pages.find(length / kPage);
                if (it != pages.end()) {
                    std::fill(it->second.begin() + static_cast<long>(length % kPage), it->second.end(), 0);
                }
            }
            size = length;
        }
        std::string bytes() const {
            std::string out(static_cast<size_t>(size), '\0');
            read(0, reinterpret_cast<uint8_t*>(out.data()), out.size());
            return out;
        }
    };

    class Name : public pkg::IPkgFSFileName {
    public:
        Name(pkg::IPkgFileSystem* fs, std::string path) : m_fs(fs), m_path(std::move(path)) {}
        pkg::IPkgFileSystem* getFileSystem() const override { return m_fs; }
        const std::string& getName() const override { return m_path; }

    private:
        pkg::IPkgFileSystem* m_fs;
        std::string m_path;
    };

    class File : public pkg::IPkgFSFile {
    public:
        File(MemoryFileSystem* fs, std::shared_ptr<pkg::IPkgFSFileName> name,
             std::shared_ptr<Storage> storage, pkg::OpenMode mode)
            : m_fs(fs), m_name(std::move(name)), m_storage(std::move(storage)), m_mode(mode) {}
        pkg::OpenMode getMode() const override { return m_mode; }
        void close() override { m_open = false; }
        size_t read(void* buffer, size_t count) override {
            check();
            const uint64_t left = m_storage->size > m_position ? m_storage->size - m_position : 0;
            const size_t n = static_cast<size_t>(std::min<uint64_t>(count, left));
            m_storage->read(m_position, static_cast<uint8_t*>(buffer), n);
            m_position += n;
            return n;
        }
        void write(const void* data, size_t count) override {
            check();
            if (m_fs->m_writeBudget < count) {
                m_fs->m_writeBudget = 0;
                throw pkg::PkgIOException(std::string("No space left on device"));
            }
            m_fs->m_writeBudget -= count;
            m_storage->write(m_position, static_cast<const uint8_t*>(data), count);
            m_position += count;
        }
        void seek(int64_t offset, int origin) override {
            check();
            const int64_t base = origin == 0   ? 0
                                 : origin == 1 ? static_cast<int64_t>(m_position)
                                               : static_cast<int64_t>(m_storage->size);
            if (offset < -base) {
                pkg::ThrowPkgIO(pkg::PkgErrSeeking);
            }
            m_position = static_cast<uint64_t>(base + offset);
        }
        uint64_t tell() override { return m_position; }
        void flush() override { check(); }
        void truncate(uint64_t length) override {
            check();
            m_storage->truncate(length);
        }
        unsigned getCapabilities() const override { return 31; }
        pkg::IPkgFileSystem* getFileSystem() const override { return m_fs; }
        std::shared_ptr<pkg::IPkgFSFileName> getName() const override { return m_name; }

    private:
        void check() const {
            if (!m_open) {
                pkg::ThrowPkgIO(pkg::PkgErrIllegalState);
            }
        }
        MemoryFileSystem* m_fs;
        std::shared_ptr<pkg::IPkgFSFileName> m_name;
        std::shared_ptr<Storage> m_storage;
        pkg::OpenMode m_mode;
        uint64_t m_position = 0;
        bool m_open = true;
    };

    std::shared_ptr<pkg::IPkgFSFile> openFile(const std::shared_ptr<pkg::IPkgFSFileName>& name,
                                              pkg::OpenMode mode) override {
        auto it = m_files.find(name->getName());
        if (it == m_files.end() || (mode & std::ios_base::trunc)) {
            if (!(mode & std::ios_base::out)) {
                throw pkg::PkgIOException(std::string("No such file or directory"));
            }
            it = m_files.insert_or_assign(name->getName(), std::make_shared<Storage>()).first;
        }
        return std::make_shared<File>(this, name, it->second, mode);
    }
    std::shared_ptr<pkg::IPkgFSFile> createTempFile() override {
        return openFile(getFSFileName("tmp/" + std::to_string(m_next++)),
                        std::ios_base::in | std::ios_base::out | std::ios_base::trunc);
    }
    std::shared_ptr<pkg::IPkgFSFile> reopenTempFileByName(const std::shared_ptr<pkg::IPkgFSFileName>& name,
                                                          pkg::OpenMode mode) override {
        return openFile(name, mode);
    }
    void deleteTempFileByName(const std::shared_ptr<pkg::IPkgFSFileName>& name) override {
        m_files.erase(name->getName());
    }
    std::shared_ptr<pkg::IPkgFSFileName> getFSFileName(const std::string& path) override {
        return std::make_shared<Name>(this, path);
    }
    std::shared_ptr<pkg::IPkgFSFile>
    createSiblingFile(const std::shared_ptr<pkg::IPkgFSFileName>& target) override {
        return openFile(getFSFileName("." + target->getName() + ".ucf" + std::to_string(m_next++)),
                        std::ios_base::in | std::ios_base::out | std::ios_base::trunc);
    }
    void publishFile(pkg::IPkgFSFile& file, const std::shared_ptr<pkg::IPkgFSFileName>& target) override {
        const auto it = m_files.find(file.getName()->getName());
        if (it == m_files.end()) {
            pkg::ThrowPkgIO(pkg::PkgErrIllegalState);
        }
        m_files[target->getName()] = it->second;
        m_files.erase(it);
    }

    void put(const std::string& path, const std::string& bytes) {
        auto storage = std::make_shared<Storage>();
        storage->write(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        m_files[path] = storage;
    }
    std::shared_ptr<Storage> storage(const std::string& path) const {
        const auto it = m_files.find(path);
        return it == m_files.end() ? nullptr : it->second;
    }
    size_t fileCount() const { return m_files.size(); }
    void setWriteBudget(uint64_t bytes) { m_writeBudget = bytes; }

private:
    std::map<std::string, std::shared_ptr<Storage>> m_files;
    uint64_t m_next = 0;
    uint64_t m_writeBudget = UINT64_MAX;
};
