#pragma once

#include <QString>
#include <string>

// Names and files of "Print to PDF": a job becomes "<title>.pdf" beside the files already in its
// folder, never in their place.

// A job title (ANSI bytes, possibly several lines) as one line of Unicode: line breaks and other
// control characters become single spaces, and the ends are trimmed.
QString JobTitle(const std::string& ansiTitle);

// The name, in the file system's encoding and without ".pdf", of a job's file: its title with
// "/" as "_" and without leading dots (which would hide the file), cut so that the name with a
// number suffix and ".pdf" fits in nameMax bytes; "QorPrint" when nothing is left.
std::string PdfBaseName(const QString& jobTitle, long nameMax);

// The longest file name the folder's file system takes (255 when it does not say).
long FileNameMax(const std::string& folder);

// Makes a new empty file in the folder for the job to be drawn into, with the permissions the
// user's umask gives new files; answers its path. Raises EInOutError when it cannot.
std::string CreatePdfWorkFile(const std::string& folder);

// Gives the finished work file its name: "<base>.pdf", else "<base> (2).pdf", "<base> (3).pdf",
// ..., the first that no file holds; an existing file is never replaced. Answers the path.
// Raises EInOutError when no name can be taken.
std::string PublishPdf(const std::string& workFile, const std::string& folder,
                       const std::string& baseName);
