#include "shell/bulletin_file.h"

std::string& BulletinFile() {
  static std::string bulletinFile;
  return bulletinFile;
}
