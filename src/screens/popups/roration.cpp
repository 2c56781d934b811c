#include "screens/popups/roration.h"

void Roration::Update() {
  vEuler.z -= fSpeed;
  engine::Transform& t = m_tran ? m_tran->transform() : transform();
  t.rotation(vEuler.z);
}
